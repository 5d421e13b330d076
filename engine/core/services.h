#pragma once
// The slots of the platform services in the engine context. The core knows them by name only:
// each is a small interface in engine/services (with engine/host's bridge), with a headless or
// recording implementation beside the real one. The host (desktop window, headless runner,
// Java glue, a test) decides which ones to install; engine/services/standard_services.h fills
// the slots it leaves empty.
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
    std::shared_ptr<KeyValueStore> store = {};
    std::shared_ptr<FileSystem> files = {};
    std::shared_ptr<AudioPlayer> audio = {};
    std::shared_ptr<RandomSources> random = {};
    std::shared_ptr<LocalClock> clock = {};
    std::shared_ptr<UrlOpener> urls = {};
    std::shared_ptr<HostBridge> host = {};
};

}  // namespace eng
