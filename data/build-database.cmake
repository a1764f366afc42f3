# Builds BASE.FDB from the schema and the reference rows with Firebird's isql, then creates the
# version table (VERSION_TABLE) and applies every upgrade step in UPGRADES (a folder of
# NNN-name.sql files, in the order of their numbers), recording each step's number as the version.
# Without UPGRADES the file is of the first delivered structure: no version table, no steps.
# Called as: cmake -DISQL=... -DOUT=... -DSCHEMA=... -DDATA=... [-DVERSION_TABLE=... -DUPGRADES=...]
#            -P build-database.cmake
foreach(var ISQL OUT SCHEMA DATA)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "build-database.cmake: ${var} is not set")
    endif()
endforeach()

set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
set(script "${OUT}.sql")

string(REPLACE "'" "''" tmp_sql "${tmp}")
string(REPLACE "'" "''" schema_sql "${SCHEMA}")
string(REPLACE "'" "''" data_sql "${DATA}")
file(WRITE "${script}"
    "SET SQL DIALECT 3;\n"
    "CREATE DATABASE '${tmp_sql}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;\n"
    "INPUT '${schema_sql}';\n"
    "INPUT '${data_sql}';\n"
    "COMMIT;\n")

if(DEFINED UPGRADES)
    if(NOT DEFINED VERSION_TABLE)
        message(FATAL_ERROR "build-database.cmake: VERSION_TABLE is not set")
    endif()
    string(REPLACE "'" "''" version_sql "${VERSION_TABLE}")
    file(APPEND "${script}" "INPUT '${version_sql}';\nCOMMIT;\n")
    file(GLOB steps RELATIVE "${UPGRADES}" "${UPGRADES}/*.sql")
    list(SORT steps)
    # The session says which version it builds, as the program does: from step 050 on the file
    # refuses a calculation's writes from a session that does not.
    list(GET steps -1 last)
    string(SUBSTRING "${last}" 0 3 last)
    math(EXPR last "1${last} - 1000")
    file(APPEND "${script}"
        "SELECT RDB$SET_CONTEXT('USER_SESSION', 'DRENOLIT_SCHEMA', ${last}) FROM RDB$DATABASE;\n")
    set(previous 0)
    foreach(step IN LISTS steps)
        if(NOT step MATCHES "^([0-9][0-9][0-9])-[A-Za-z0-9_-]+\\.sql$")
            message(FATAL_ERROR "upgrade step ${step}: the name must be NNN-short-name.sql")
        endif()
        math(EXPR version "1${CMAKE_MATCH_1} - 1000")
        if(NOT version GREATER previous)
            message(FATAL_ERROR "upgrade step ${step}: its number is taken by another step")
        endif()
        string(REPLACE "'" "''" step_sql "${UPGRADES}/${step}")
        file(APPEND "${script}"
            "INPUT '${step_sql}';\n"
            "COMMIT;\n"
            "UPDATE schema_version SET version = ${version}, part = 0 WHERE id = 1;\n"
            "COMMIT;\n")
        set(previous ${version})
    endforeach()
endif()

execute_process(COMMAND "${ISQL}" -q -b -i "${script}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "isql failed (${rc}):\n${out}\n${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
