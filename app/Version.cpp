// The game library's first source; the game's classes join it here.
namespace quimbarra {
const char* libraryName() { return "quimbarra"; }
}
