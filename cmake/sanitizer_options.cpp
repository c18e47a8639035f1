// What the sanitizer runtime does in every program of a sanitizer build,
// from the first instruction on (test listing at build time included): a
// use after free or after return is caught, leaks are reported except the
// system libraries' own (the suppressions file), and undefined behaviour
// prints its stack and stops the program. Options in ASAN_OPTIONS,
// LSAN_OPTIONS or UBSAN_OPTIONS come on top.

#define ALMANOR_RUNTIME_OPTION extern "C" __attribute__((visibility("default"), used)) const char*

ALMANOR_RUNTIME_OPTION __asan_default_options() {
  return "detect_leaks=1:detect_stack_use_after_return=1:"
         "check_initialization_order=1:strict_init_order=1";
}

ALMANOR_RUNTIME_OPTION __lsan_default_options() {
  return "suppressions=" ALMANOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

ALMANOR_RUNTIME_OPTION __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}
