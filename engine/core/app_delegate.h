#pragma once
// The application a host drives: the engine asks it for its GL context attributes before it
// creates the surface, calls did_finish_launching() once, and the background and foreground
// handlers as the app leaves and returns.
namespace eng {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisampling = 0;
};

class Application {
public:
    virtual ~Application();
    virtual void init_gl_context_attrs() {}
    virtual bool did_finish_launching() = 0;
    virtual void did_enter_background() = 0;
    virtual void will_enter_foreground() = 0;

    // The attributes handed over by init_gl_context_attrs(), process-wide.
    static void set_gl_context_attrs(const GLContextAttrs& attrs);
    [[nodiscard]] static GLContextAttrs gl_context_attrs();
};

}  // namespace eng
