// Build identification of the game library.
namespace game {
extern const char* const kGameVersion;
const char* const kGameVersion = "0.1.0";
}  // namespace game
