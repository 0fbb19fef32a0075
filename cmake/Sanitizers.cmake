# BA_SANITIZE selects a sanitizer build for everything, tests and GoogleTest included.
if(BA_SANITIZE STREQUAL "")
    return()
endif()
if(BA_SANITIZE MATCHES "thread" AND BA_SANITIZE MATCHES "address")
    message(FATAL_ERROR "BA_SANITIZE: thread cannot be combined with address")
endif()
add_compile_options(-fsanitize=${BA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
# -O1 (and line tables only, as every RelWithDebInfo build here), as the sanitizers' own guides
# suggest: the reports still name every function and line, and a sanitizer build compiles faster
# than with -O2, which counts on a machine of two cores.
string(REPLACE "-O2" "-O1" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
add_link_options(-fsanitize=${BA_SANITIZE})
