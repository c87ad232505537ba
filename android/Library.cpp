// Entry points the Java side loads come here with the native bridge.
namespace quimbarra {
const char* libraryName();
}
extern "C" __attribute__((visibility("default"))) const char* quimbarra_library_name() {
  return quimbarra::libraryName();
}
