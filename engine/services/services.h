#pragma once
// The platform services the game reaches through the engine context. Each is a small
// interface with a headless or recording implementation beside the real one; the host
// (desktop window, headless runner, Java glue, a test) decides which ones to install.
#include <memory>

namespace eng {

class KeyValueStore;
class FileSystem;
class AudioPlayer;
class RandomSources;
class LocalClock;
class UrlOpener;
class HostBridge;

struct Services {
    std::shared_ptr<KeyValueStore> store;
    std::shared_ptr<FileSystem> files;
    std::shared_ptr<AudioPlayer> audio;
    std::shared_ptr<RandomSources> random;
    std::shared_ptr<LocalClock> clock;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<HostBridge> host;
};

}  // namespace eng
