// The JNI glue under a real JVM: a Java test host (tests/engine/host/java) loads the JNI test
// library, calls every native (from a second Java thread too) and drives the host bridge;
// this test reads the transcript it prints. -Xcheck:jni makes the JVM report any misuse,
// leaked local references included, as a warning line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The outcome of one JVM run. The status is a wait status as pclose gives it, not a plain exit
// code; the initial -1 stays when the process could not be started, and the first test then fails
// on it.
struct JavaRun {
    int status = -1;
    std::vector<std::string> lines;
    // Matches whole lines only, so "DONE" inside a longer line does not count.
    [[nodiscard]] bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Searching backwards from position 0 can match only at the start of the line. The prefix is
    // cut off and the order kept: "CALLBACK frame" becomes "frame".
    [[nodiscard]] std::vector<std::string> with_prefix(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }
    [[nodiscard]] bool mentions(const std::string& fragment) const {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(fragment) != std::string::npos; });
    }
};

// Runs the JVM through the shell, with quotes so that paths may hold spaces. Standard error is
// merged into the pipe, because uncaught Java exceptions are printed there and the tests look for
// them.
JavaRun run_java_host() {
    const std::string command = std::string("'") + JAVA_EXECUTABLE + "' -Xcheck:jni -Xss4m -cp '" + JAVA_CLASSES +
                                "' " + JAVA_MAIN_CLASS + " '" + JNI_TEST_LIBRARY + "' 2>&1";
    JavaRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string all;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) all.append(buffer, n);
    // The pipe has been read to its end by now. Closing it earlier could cut the child off in the
    // middle of its output and change its exit status.
    run.status = pclose(pipe);
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

// The JVM runs once for the whole suite and every test reads the same transcript, so the tests
// must not modify it.
class JniHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run_ = new JavaRun(run_java_host()); }
    static void TearDownTestSuite() { delete run_; }
    static JavaRun* run_;
};
JavaRun* JniHostTest::run_ = nullptr;

TEST_F(JniHostTest, TheJavaHostRunsToTheEndWithoutJniWarnings) {
    std::string transcript;
    for (const auto& l : run_->lines) transcript += l + "\n";
    ASSERT_TRUE(WIFEXITED(run_->status) && WEXITSTATUS(run_->status) == 0) << transcript;
    EXPECT_TRUE(run_->has("DONE")) << transcript;
    EXPECT_FALSE(run_->mentions("WARNING")) << transcript;
    EXPECT_FALSE(run_->mentions("FATAL")) << transcript;
    EXPECT_FALSE(run_->mentions("Exception in thread")) << transcript;
}

TEST_F(JniHostTest, NativesForwardConvertedArgumentsAndRefuseBadOnes) {
    // The order is part of the check. Touch positions are recorded in tenths, so "105 200" is the
    // point (10.5, 20).
    std::vector<std::string> expected = {
        "load", "surface 720x1280", "frame", "touch 0 1 105 200", "back", "background", "foreground",
        "text Ann\xC3\xA9 \xF0\x9F\x91\x97", "text-key 0", "text-key 1",
        "reward OneDayVideo", "reward caf\xC3\xA9 \xF0\x9F\x91\x97", "interstitial ChangeTheme", "pause", "resume",
        "rect true", "internet false", "photo /sdcard/DCIM/p.jpg", "alert alert-1 -1"};
    // The rewards of the second Java thread must come after everything above and in index order.
    for (int i = 0; i < 100; ++i) expected.push_back("reward thread " + std::to_string(i));
    EXPECT_EQ(run_->with_prefix("CALLBACK "), expected);
    // Looked for as fragments, so whatever surrounds the message in a log line does not matter.
    // The last one is the exception RecordingHostApp throws for the key "throw": the glue has to
    // catch it and log its text, and no reward line appears for it above.
    for (const char* refusal : {"RewardPurchased: null string from the host, ignored",
                                "RewardPurchased: string of 100000 characters from the host is too long, ignored",
                                "RewardPurchased: malformed or too long string from the host, ignored",
                                "ImagePicker: null string from the host, ignored",
                                "alertDidDismiss: null string from the host, ignored", "surface of 0x-5 ignored",
                                "touch with phase 7 at (0,0) ignored", "touch with phase 2 at (nan,0) ignored",
                                "nativeTextInput: null string from the host, ignored", "text key 9 ignored",
                                "RewardPurchased failed: the app refused this key"})
        EXPECT_TRUE(run_->mentions(refusal)) << refusal;
}

TEST_F(JniHostTest, BridgeCallsReachTheJavaClassesAndMissingOnesAreSilent) {
    const std::vector<std::string> expected = {
        "AdActivity.ShowRewardAd from a Java thread",
        "AdActivity.ShowRewardAd DiamonsShop",
        "AdActivity.HideBanner",
        "AppActivity.SaveToGallery Image_Save1 \xF0\x9F\x91\x97.png",
        "Alert.showNativeAlert Quit|Sure?||Exit|Keep Playing",
        "AppActivity.SaveToGallery from a native thread",
    };
    EXPECT_EQ(run_->with_prefix("HOSTCALL "), expected);
    EXPECT_TRUE(run_->has("ALERT-ID alert-1"));
    EXPECT_TRUE(run_->has("NULL-ID null"));
    // Neither name may turn up anywhere in the output, be it in a log line or in the text of a
    // Java exception left behind by the lookup.
    EXPECT_FALSE(run_->mentions("NoSuchClass"));
    EXPECT_FALSE(run_->mentions("NoSuchMethod"));
    // An exception thrown by the Java method itself is logged and dropped, unlike a failed lookup,
    // which stays silent.
    EXPECT_TRUE(run_->mentions("Throws threw; ignored"));
}

// Local references normally last until the native method returns to Java, so 100000 calls within
// one native method would pile them up unless the bridge frees them after each call.
TEST_F(JniHostTest, ManyCallsInOneNativeFrameReleaseTheirLocalReferences) {
    EXPECT_TRUE(run_->has("COUNTED 100000"));
    EXPECT_FALSE(run_->mentions("local refs"));
}

}  // namespace
