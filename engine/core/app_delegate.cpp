/*
 * Holds one process-wide set of GL context attributes, copied in and out by value.
 */
#include "engine/core/app_delegate.h"

namespace eng {

namespace {
GLContextAttrs g_attrs;
}

Application::~Application() = default;

void Application::set_gl_context_attrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs Application::gl_context_attrs() { return g_attrs; }

}  // namespace eng
