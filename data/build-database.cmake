# Builds BASE.FDB from the schema and the reference rows with Firebird's isql.
# Called as: cmake -DISQL=... -DOUT=... -DSCHEMA=... -DDATA=... -P build-database.cmake
foreach(var ISQL OUT SCHEMA DATA)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "build-database.cmake: ${var} is not set")
    endif()
endforeach()

set(tmp "${OUT}.tmp")
file(REMOVE "${tmp}")
get_filename_component(dir "${OUT}" DIRECTORY)
set(script "${dir}/build-database.sql")

string(REPLACE "'" "''" tmp_sql "${tmp}")
string(REPLACE "'" "''" schema_sql "${SCHEMA}")
string(REPLACE "'" "''" data_sql "${DATA}")
# Temporary: replaced by the ordered upgrade step.
get_filename_component(data_dir "${DATA}" DIRECTORY)
string(REPLACE "'" "''" upgrade_003_sql "${data_dir}/upgrades/003-reference-sources.sql")
file(WRITE "${script}"
    "SET SQL DIALECT 3;\n"
    "CREATE DATABASE '${tmp_sql}' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;\n"
    "INPUT '${schema_sql}';\n"
    "INPUT '${data_sql}';\n"
    # Temporary: until upgrades are applied in order here, the reference sources step is run directly.
    "INPUT '${upgrade_003_sql}';\n"
    "COMMIT;\n")

execute_process(COMMAND "${ISQL}" -q -b -i "${script}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "isql failed (${rc}):\n${out}\n${err}")
endif()
file(RENAME "${tmp}" "${OUT}")
