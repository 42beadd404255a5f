// Points LeakSanitizer at the manager tests' suppressions file (Qt's and fontconfig's caches).
extern "C" const char* __lsan_default_options() { return "suppressions=" NIMBRAL_LSAN_SUPPRESSIONS; }
