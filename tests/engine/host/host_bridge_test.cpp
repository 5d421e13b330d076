/*
 * Exercises the native side of the host bridge without a JVM. Calls go by class path, method name
 * and signature into an in-process host, which checks the signature, looks for a registered
 * handler, runs it if there is one and logs the call either way; the tests then compare that log,
 * its text dump and the answers with exact expectations. The remaining tests cover the pieces such
 * a call relies on: the signature check itself, the UTF-8 and UTF-16 conversions, and the class
 * paths built from the package setting.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/host/host_strings.h"
#include "engine/host/in_process_host.h"
#include "engine/host/java_names.h"

namespace eng {
namespace {

const std::string kAd = java_class_path("AdActivity");
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
constexpr const char* kAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

TEST(InProcessHost, RegisteredMethodsRunAndEveryCallIsLogged) {
    InProcessHost host;
    std::vector<std::string> shown;
    // Handlers answer with an optional string, so one for a V signature returns nullopt.
    host.register_method(kAd, "ShowRewardAd", kStringToVoid, [&](const std::vector<std::string>& args) {
        shown.push_back(args.at(0));
        return std::nullopt;
    });
    host.call_static(kAd, "ShowRewardAd", kStringToVoid, {"OneDayVideo"});
    host.call_static(kAd, "ShowBanner", "()V");  // not registered: missing, silent
    EXPECT_EQ(shown, std::vector<std::string>{"OneDayVideo"});
    // The last field tells whether a handler was found: a call without one still enters the log,
    // with false.
    const std::vector<HostCall> expected = {{kAd, "ShowRewardAd", kStringToVoid, {"OneDayVideo"}, true},
                                            {kAd, "ShowBanner", "()V", {}, false}};
    EXPECT_EQ(host.calls(), expected);
    EXPECT_EQ(host.dump_calls(), kAd + ".ShowRewardAd (Ljava/lang/String;)V [\"OneDayVideo\"]\n" + kAd +
                                     ".ShowBanner ()V [] (missing)\n");
}

TEST(InProcessHost, TheLogKeepsTheLastCallsAndCountsTheRestPerMethod) {
    // With room for 3 calls, the 9 made below (5 HideBanner, 1 ShowBanner, 3 ShowRewardAd) leave
    // the three ShowRewardAd entries whole, and the other 6 survive only as counts per method.
    InProcessHost host(3);
    host.register_method(kAd, "HideBanner", "()V", [](const auto&) { return std::nullopt; });
    for (int i = 0; i < 5; ++i) host.call_static(kAd, "HideBanner", "()V");
    host.call_static(kAd, "ShowBanner", "()V");  // missing
    host.call_static(kAd, "ShowRewardAd", kStringToVoid, {"a"});
    host.call_static(kAd, "ShowRewardAd", kStringToVoid, {"b"});
    host.call_static(kAd, "ShowRewardAd", kStringToVoid, {"c"});
    const std::vector<HostCall> last = {{kAd, "ShowRewardAd", kStringToVoid, {"a"}, false},
                                        {kAd, "ShowRewardAd", kStringToVoid, {"b"}, false},
                                        {kAd, "ShowRewardAd", kStringToVoid, {"c"}, false}};
    EXPECT_EQ(host.calls(), last);
    EXPECT_EQ(host.dropped_calls(), 6u);
    // The counts of the dropped calls come first, without arguments, since those went with the
    // entries. The "(missing)" mark outlives the drop, so a method that was never found still
    // shows up.
    EXPECT_EQ(host.dump_calls(), "# 6 earlier calls not kept (the last 3 follow):\n"
                                 "# 5 x " + kAd + ".HideBanner ()V\n"
                                 "# 1 x " + kAd + ".ShowBanner ()V (missing)\n" +
                                 kAd + ".ShowRewardAd (Ljava/lang/String;)V [\"a\"] (missing)\n" +
                                 kAd + ".ShowRewardAd (Ljava/lang/String;)V [\"b\"] (missing)\n" +
                                 kAd + ".ShowRewardAd (Ljava/lang/String;)V [\"c\"] (missing)\n");
    host.clear_calls();
    host.call_static(kAd, "HideBanner", "()V");
    EXPECT_EQ(host.dump_calls(), kAd + ".HideBanner ()V []\n") << "clearing forgets the dropped counts too";

    // A limit of 0 keeps no entry at all, yet the call is counted as dropped rather than lost.
    InProcessHost counts_only(0);
    counts_only.call_static(kAd, "HideBanner", "()V");
    EXPECT_TRUE(counts_only.calls().empty());
    EXPECT_EQ(counts_only.dropped_calls(), 1u);
}

TEST(InProcessHost, TheStringVariantReturnsTheHandlersAnswerOrNothingWhenMissing) {
    InProcessHost host;
    const std::string alert = java_class_path(java_alert_class);
    host.register_method(alert, "showNativeAlert", kAlertSignature,
                         [](const std::vector<std::string>& args) { return "alert:" + args[0]; });
    EXPECT_EQ(host.call_static_string(alert, "showNativeAlert", kAlertSignature, {"Quit?", "m", "", "Exit", "Keep Playing"}),
              "alert:Quit?");
    // A missing method gives nullopt, which a caller can tell apart from a handler that answered
    // with an empty string.
    EXPECT_EQ(host.call_static_string(java_class_path("Nope"), "showNativeAlert", kAlertSignature, {"", "", "", "", ""}),
              std::nullopt);
}

TEST(HostSignatures, CallsThatDoNotFitTheirSignatureAreLoggedAndNotMade) {
    struct Case {
        const char* signature;
        std::size_t args;
        HostReturn returns;
        bool fits;
    };
    // A signature fits when it is complete, takes strings only, has as many parameters as there
    // are arguments, and has the return type the caller asks for. "(I)V" with one argument has the
    // right count but the wrong parameter type, and "()V" asked for a string has the wrong return.
    const Case cases[] = {
        {"()V", 0, HostReturn::none, true},
        {"(Ljava/lang/String;)V", 1, HostReturn::none, true},
        {kAlertSignature, 5, HostReturn::string, true},
        {"(Ljava/lang/String;)V", 0, HostReturn::none, false},
        {"(I)V", 1, HostReturn::none, false},
        {"()Ljava/lang/String;", 0, HostReturn::none, false},
        {"()V", 0, HostReturn::string, false},
        {"(Ljava/lang/String;", 1, HostReturn::none, false},
        {"", 0, HostReturn::none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        // A fresh capture for each case makes the count below belong to that case alone: one line
        // for a misfit, silence for a fit.
        LogCapture log;
        EXPECT_EQ(check_host_signature("C", "m", c.signature, c.args, c.returns), c.fits);
        EXPECT_EQ(log.lines().size(), c.fits ? 0u : 1u);
    }
    // The handler is registered under the very signature that is called, so only the signature
    // check can keep it from running. The refused call doesn't enter the call log either, unlike a
    // missing one.
    InProcessHost host;
    bool ran = false;
    host.register_method("C", "m", "(I)V", [&](const auto&) { ran = true; return std::nullopt; });
    LogCapture log;
    host.call_static("C", "m", "(I)V", {"1"});
    EXPECT_FALSE(ran);
    EXPECT_TRUE(host.calls().empty());
}

TEST(HostStrings, ConvertBetweenUtf8AndUtf16ReplacingWhatIsInvalid) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        bool valid;
    };
    // Invalid input gives one U+FFFD for each bad byte, not one for each sequence: the cut E2 82
    // gives two and the encoded surrogate ED A0 80 gives three. The case with a NUL needs explicit
    // lengths, because a string built from the bare literal would end at the "a".
    const Case cases[] = {
        {"OneDayVideo", u"OneDayVideo", true},
        {"caf\xC3\xA9 \xF0\x9F\x91\x97", u"caf\u00e9 \U0001F457", true},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"bad \xFF end", u"bad \uFFFD end", false},
        {"cut \xE2\x82", u"cut \uFFFD\uFFFD", false},
        {"overlong \xC0\xAF", u"overlong \uFFFD\uFFFD", false},
        {"surrogate \xED\xA0\x80", u"surrogate \uFFFD\uFFFD\uFFFD", false},
    };
    for (const Case& c : cases) {
        bool replaced = false;
        EXPECT_EQ(utf8_to_utf16(c.utf8, &replaced), c.utf16);
        EXPECT_EQ(replaced, !c.valid);
        // Only valid text can make the round trip; after a replacement the original bytes are
        // gone.
        if (c.valid) {
            EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8);
        }
    }
    bool replaced = false;
    // EF BF BD is U+FFFD in UTF-8, so an unpaired surrogate is replaced in this direction too and
    // sets the same flag.
    EXPECT_EQ(utf16_to_utf8(u"lone \xD800 x", &replaced), "lone \xEF\xBF\xBD x");
    EXPECT_TRUE(replaced);
}

TEST(JavaNames, ClassPathsFollowThePackageSetting) {
    EXPECT_EQ(java_class_path("AdActivity"), std::string(java_package) + "/AdActivity");
    EXPECT_FALSE(java_alert_class.empty());
}

}  // namespace
}  // namespace eng
