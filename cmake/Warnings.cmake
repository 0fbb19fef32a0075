# Warnings for the project's own targets: ba_warnings(<target>).
function(ba_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
