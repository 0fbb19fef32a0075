# Warnings for the project's own targets: ba_warnings(<target>). With BA_WERROR (on in CI) every
# warning stops the build.
option(BA_WERROR "Treat warnings in the project's own targets as errors" OFF)

function(ba_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${BA_WERROR}>:-Werror>)
endfunction()
