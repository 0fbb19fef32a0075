# ba_add_resource(<target> <name> <file>): the program holds the bytes of file under name, for
# FindResource (vcl/Resources.h). With Qt a resource at the root of the resource tree, stored
# uncompressed (the start-up copies it out instead of unpacking it); on Windows an RCDATA
# resource of the program's own.
function(ba_add_resource target name file)
    if(WIN32)
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name}.rc)
        file(WRITE ${script} "${name} RCDATA \"${file}\"\n")
        set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${file})
        target_sources(${target} PRIVATE ${script})
    else()
        set_source_files_properties(${file} PROPERTIES QT_RESOURCE_ALIAS ${name})
        qt_add_resources(${target} ${target}_${name} PREFIX "/" FILES ${file} OPTIONS --no-compress)
        target_link_libraries(${target} PRIVATE Qt6::Core)
    endif()
endfunction()
