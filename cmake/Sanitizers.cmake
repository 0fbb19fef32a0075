# BA_SANITIZE selects a sanitizer build for everything, tests and GoogleTest included.
if(BA_SANITIZE STREQUAL "")
    return()
endif()
if(BA_SANITIZE MATCHES "thread" AND BA_SANITIZE MATCHES "address")
    message(FATAL_ERROR "BA_SANITIZE: thread cannot be combined with address")
endif()
add_compile_options(-fsanitize=${BA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
add_link_options(-fsanitize=${BA_SANITIZE})
