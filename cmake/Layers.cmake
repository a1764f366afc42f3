# The layers of the program and the rule between them: a folder may include headers only from
# itself and from the folders below it. The rule is checked on every build, so an include the
# wrong way fails the build even where the header happens to be on the include path.
#
#   store, calc      core: Qt Core and Sql
#   reports          report and export writers
#   summary          sums of kept calculations (core: Qt Core and Sql)
#   widgets          widgets every window shares (results view, message box, style, UI seam)
#   input            the input form
#   <window>         each further window in its own folder, above widgets
#   app              main window, program start and the toolbar's actions

# drenolit_layer(<target> FOLDERS <own folders> USES <folders below>)
function(drenolit_layer target)
    cmake_parse_arguments(ARG "" "" "FOLDERS;USES" ${ARGN})
    set(check ${target}_layer_check)
    set(dirs)
    foreach(folder ${ARG_FOLDERS})
        list(APPEND dirs ${PROJECT_SOURCE_DIR}/src/${folder})
    endforeach()
    set(allowed ${ARG_FOLDERS} ${ARG_USES})
    string(REPLACE ";" "," dirs_arg "${dirs}")
    string(REPLACE ";" "," allowed_arg "${allowed}")
    add_custom_target(${check}
        COMMAND ${CMAKE_COMMAND} -DDIRS=${dirs_arg} -DALLOWED=${allowed_arg} -DLAYER=${target}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
        VERBATIM)
    add_dependencies(${target} ${check})
endfunction()
