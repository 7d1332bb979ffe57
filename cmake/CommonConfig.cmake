# Compiler settings shared by every target: link kelvora_common and nothing else.
# Standard C++ without the compiler's extensions, for every target made after this.
set(CMAKE_CXX_EXTENSIONS OFF)
add_library(kelvora_common INTERFACE)
target_compile_features(kelvora_common INTERFACE cxx_std_20)
target_compile_options(kelvora_common INTERFACE
    -Wall -Wextra -pedantic -Wnon-virtual-dtor -Wshadow -Woverloaded-virtual)
target_compile_definitions(kelvora_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
# The checks of the C++ library (bounds of containers, preconditions) and Qt's Q_ASSERT, which
# Qt leaves out of every build type but Debug (it defines QT_NO_DEBUG for the others): on in
# Debug, and in any build type with KELVORA_ASSERTIONS or KELVORA_SANITIZE, so that the test
# suite and the fuzzers run them.
set(kelvora_asserts $<OR:$<CONFIG:Debug>,$<BOOL:${KELVORA_ASSERTIONS}>,$<BOOL:${KELVORA_SANITIZE}>>)
target_compile_definitions(kelvora_common INTERFACE
    $<${kelvora_asserts}:_GLIBCXX_ASSERTIONS>
    $<${kelvora_asserts}:QT_FORCE_ASSERTS>)
target_include_directories(kelvora_common INTERFACE ${PROJECT_SOURCE_DIR})
if(KELVORA_WARNINGS_AS_ERRORS)
    target_compile_options(kelvora_common INTERFACE -Werror)
endif()

# Memory errors and undefined behaviour end the program at the first report, so that a
# test run with them cannot pass. The frame pointers give readable stack traces.
if(KELVORA_SANITIZE)
    set(kelvora_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    target_compile_options(kelvora_common INTERFACE ${kelvora_sanitizers} -fno-omit-frame-pointer)
    target_link_options(kelvora_common INTERFACE ${kelvora_sanitizers})
endif()
