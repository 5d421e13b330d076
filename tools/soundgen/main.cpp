// soundgen: the placeholder sounds of the art pack, as MP3 files under the names the game plays.
//
//   soundgen --out DIR
//
// Each sound is a short score of notes (a start, a length, a pitch that may glide, a loudness and
// a timbre), mixed at 22050 Hz mono and encoded at a constant 64 kbit/s. Effects are distinct
// tones, chords and tick runs a few tenths of a second long; the music is a quiet loop of soft
// chords whose first and last notes fade, so the loop has no click. The same build gives the same
// bytes.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Timbre {
    bell,  // sine with a quiet octave, fast attack, exponential decay
    soft,  // sine, slow attack and release (pads of the music)
    tick,  // a few milliseconds of a bright square, for counters and wheels
};

struct Note {
    double start;   // seconds
    double length;  // seconds
    double hz;
    double hz_end;  // the pitch glides to this by the note's end (0: no glide)
    double gain;    // 0..1
    Timbre timbre;
};

struct Sound {
    const char* file;
    double length;  // seconds (the notes are cut there)
    std::vector<Note> notes;
};

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
constexpr double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// `count` ticks from `start`, the gap growing by `slow_down` each time (a wheel coming to rest).
std::vector<Note> ticks(double start, int count, double gap, double slow_down, double hz, double gain) {
    std::vector<Note> out;
    double t = start;
    for (int i = 0; i < count; ++i) {
        out.push_back({t, 0.03, hz, 0, gain, Timbre::tick});
        t += gap;
        gap *= slow_down;
    }
    return out;
}

// Notes one after another, each `step` seconds after the last, each ringing `ring` seconds.
std::vector<Note> arpeggio(double start, std::vector<int> keys, double step, double ring, double gain) {
    std::vector<Note> out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        out.push_back({start + step * static_cast<double>(i), ring, midi(keys[i]), 0, gain, Timbre::bell});
    return out;
}

std::vector<Note> chord(double start, std::vector<int> keys, double ring, double gain, Timbre timbre = Timbre::bell) {
    std::vector<Note> out;
    for (int k : keys) out.push_back({start, ring, midi(k), 0, gain, timbre});
    return out;
}

std::vector<Note> join(std::initializer_list<std::vector<Note>> parts) {
    std::vector<Note> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The music: C, A minor, F, G, two seconds each, twice, as soft pads with a slow bass.
std::vector<Note> music_loop() {
    const std::vector<std::vector<int>> chords{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<Note> out;
    for (int bar = 0; bar < 8; ++bar) {
        const auto& c = chords[static_cast<std::size_t>(bar % 4)];
        const double t = bar * 2.0;
        for (const Note& n : chord(t, c, 2.0, 0.06, Timbre::soft)) out.push_back(n);
        out.push_back({t, 2.0, midi(c[0] - 12), 0, 0.07, Timbre::soft});
        for (const Note& n : arpeggio(t, {c[0] + 12, c[1] + 12, c[2] + 12, c[1] + 12}, 0.5, 0.45, 0.03)) out.push_back(n);
    }
    return out;
}

std::vector<Sound> sounds() {
    return {
        {"BgMusic.mp3", 16.0, music_loop()},
        {"tap_sound.mp3", 0.09, {{0, 0.08, 1400, 900, 0.5, Timbre::bell}}},
        {"pop up open.mp3", 0.30, join({arpeggio(0, {72, 79}, 0.09, 0.2, 0.45)})},
        {"KeyDiamondCollect.mp3", 0.55, arpeggio(0, {88, 91, 95, 100}, 0.07, 0.3, 0.35)},
        {"SelectedSfx.mp3", 0.40, chord(0, {72, 76, 79}, 0.35, 0.3)},
        {"FlipSfx.mp3", 0.15, {{0, 0.14, 380, 950, 0.45, Timbre::bell}}},
        {"CharacterAppearSfx.mp3", 0.80, arpeggio(0, {60, 64, 67, 72, 76}, 0.1, 0.4, 0.35)},
        {"GiftComeOut.mp3", 0.90, join({{{0, 0.35, 300, 1200, 0.35, Timbre::bell}}, chord(0.3, {74, 78, 81, 86}, 0.55, 0.22)})},
        {"ItemApplySparckle.mp3", 0.45, arpeggio(0, {91, 96, 91, 96, 100}, 0.06, 0.15, 0.25)},
        {"NewItemUnlock.mp3", 1.00, join({arpeggio(0, {67, 72, 76}, 0.12, 0.3, 0.35), chord(0.36, {67, 72, 76, 79}, 0.6, 0.2)})},
        {"scorecounter.mp3", 1.00, ticks(0, 20, 0.05, 1.0, 2000, 0.25)},
        {"spinwheel.mp3", 2.50, ticks(0, 30, 0.03, 1.08, 1500, 0.25)},
        // The five praises a voice would say: a short motif each, told apart by their shape.
        {"Appriciation_amzing.mp3", 0.70, arpeggio(0, {72, 76, 79}, 0.15, 0.35, 0.4)},
        {"Appriciation_New_GOOD_JOB.mp3", 0.60, arpeggio(0, {67, 72}, 0.2, 0.4, 0.4)},
        {"Appriciation_New_owsome.mp3", 0.70, arpeggio(0, {76, 79, 84}, 0.15, 0.35, 0.4)},
        {"Appriciation_New_Vary_Good.mp3", 0.80, arpeggio(0, {69, 72, 76, 81}, 0.13, 0.35, 0.35)},
        {"Appriciation_New_perfect.mp3", 0.70, join({arpeggio(0, {72, 79}, 0.15, 0.3, 0.4), chord(0.3, {72, 76, 79, 84}, 0.4, 0.2)})},
    };
}

double envelope(const Note& n, double t) {
    switch (n.timbre) {
        case Timbre::bell: return std::min(1.0, t / 0.004) * std::exp(-5.0 * t / n.length);
        case Timbre::tick: return std::min(1.0, t / 0.001) * std::exp(-t / 0.006);
        case Timbre::soft: {
            const double edge = 0.25 * n.length;
            return std::min({1.0, t / edge, (n.length - t) / edge});
        }
    }
    return 0;
}

std::vector<short> render(const Sound& s) {
    const auto total = static_cast<std::size_t>(s.length * kRate);
    std::vector<double> mix(total, 0.0);
    for (const Note& n : s.notes) {
        const auto first = static_cast<std::size_t>(n.start * kRate);
        const auto count = static_cast<std::size_t>(n.length * kRate);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < total; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double hz = n.hz_end > 0 ? n.hz + (n.hz_end - n.hz) * t / n.length : n.hz;
            phase += 2 * kPi * hz / kRate;
            double wave = std::sin(phase);
            if (n.timbre == Timbre::bell) wave += 0.25 * std::sin(2 * phase);
            if (n.timbre == Timbre::tick) wave = wave >= 0 ? 1.0 : -1.0;
            mix[first + i] += n.gain * envelope(n, t) * wave;
        }
    }
    std::vector<short> pcm(total);
    for (std::size_t i = 0; i < total; ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

bool write_mp3(const std::vector<short>& pcm, const std::filesystem::path& path) {
    lame_t lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 0);  // plain frames only: the bytes do not depend on a seekable output
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 + 7200);
    int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), out.data(),
                               static_cast<int>(out.size()));
    int flushed = n >= 0 ? lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n) : -1;
    lame_close(lame);
    if (n < 0 || flushed < 0) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), n + flushed);
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) out = argv[++i];
        else {
            std::fprintf(stderr, "usage: soundgen --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int written = 0;
    for (const Sound& s : sounds()) {
        if (!write_mp3(render(s), out / s.file)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (out / s.file).c_str());
            return 1;
        }
        ++written;
    }
    std::printf("soundgen: %d sounds\n", written);
    return 0;
}
