# The checking build: AddressSanitizer and UndefinedBehaviorSanitizer on every target of the
# project, undefined behaviour fatal, assertions on. tools/test.sh builds it into build-asan/ after
# the normal tests; with clang the same build also holds the libFuzzer targets of fuzz/.
option(DRENOLIT_SANITIZE "AddressSanitizer + UndefinedBehaviorSanitizer, assertions on" OFF)
option(DRENOLIT_FUZZ "libFuzzer targets of fuzz/ (clang only)" OFF)

if(DRENOLIT_SANITIZE)
    if(CMAKE_BUILD_TYPE MATCHES "Rel")
        # Release types add NDEBUG and QT_NO_DEBUG; the checking build wants every assertion.
        message(FATAL_ERROR "DRENOLIT_SANITIZE needs CMAKE_BUILD_TYPE=Debug (assertions on)")
    endif()
    set(drenolit_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # -O1 keeps the instrumented tests fast enough for CI; frame pointers keep the stacks readable.
    target_compile_options(drenolit_common INTERFACE ${drenolit_sanitizers} -O1)
    target_link_options(drenolit_common INTERFACE -fsanitize=address,undefined)
    target_compile_definitions(drenolit_common INTERFACE QT_FORCE_ASSERTS)
endif()

if(DRENOLIT_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "DRENOLIT_FUZZ needs clang (libFuzzer)")
    endif()
    # Coverage feedback for libFuzzer in the code under test; the fuzz targets link the driver.
    target_compile_options(drenolit_common INTERFACE -fsanitize=fuzzer-no-link)
endif()
