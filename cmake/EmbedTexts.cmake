# pravane_embed_texts(TARGET NAMESPACE ns HEADER name FILES file...)
# Compiles text files into TARGET byte for byte: the generated header <name>.h declares, in
# namespace ns, `extern const std::string_view k<Stem>` for each file, and a generated source
# holds the bytes. A component keeps the fixed texts it writes out (script templates) as files a
# reader can open and check in their own language, not as C++ literals.
set(PRAVANE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(pravane_embed_texts target)
  cmake_parse_arguments(E "" "NAMESPACE;HEADER" "FILES" ${ARGN})
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_texts)
  set(header ${out_dir}/${E_HEADER}.h)
  set(source ${out_dir}/${E_HEADER}.cpp)
  set(paths)
  foreach(file IN LISTS E_FILES)
    get_filename_component(path ${file} ABSOLUTE)
    list(APPEND paths ${path})
  endforeach()
  # The list travels to the script as one argument.
  string(REPLACE ";" "|" joined "${paths}")
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DNAMESPACE=${E_NAMESPACE} -DHEADER=${header} -DSOURCE=${source}
            -DFILES=${joined} -P ${PRAVANE_EMBED_SCRIPT}
    DEPENDS ${paths} ${PRAVANE_EMBED_SCRIPT}
    COMMENT "Embedding the texts of ${E_HEADER}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  target_include_directories(${target} PRIVATE ${out_dir})
endfunction()

# Run as a script (cmake -P): writes HEADER and SOURCE from FILES.
if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" files "${FILES}")
  get_filename_component(header_name ${HEADER} NAME)
  set(declarations "")
  set(definitions "")
  string(REPEAT "[0-9a-f]" 64 line_pattern)
  foreach(path IN LISTS files)
    get_filename_component(stem ${path} NAME_WE)
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    # 32 bytes a line, each byte as a hexadecimal escape.
    string(REGEX REPLACE "(${line_pattern})" "\\1|" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    string(REGEX REPLACE "\\|$" "" escaped "${escaped}")
    string(REPLACE "|" "\"\n    \"" escaped "${escaped}")
    string(APPEND declarations "extern const std::string_view k${stem};\n")
    string(APPEND definitions "const std::string_view k${stem}(\n    \"${escaped}\",\n    ${size});\n")
  endforeach()
  set(notice "// Generated from the text files by EmbedTexts.cmake: edit those, not this.\n")
  file(WRITE ${HEADER} "${notice}#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n${declarations}\n} // namespace ${NAMESPACE}\n")
  file(WRITE ${SOURCE} "${notice}#include \"${header_name}\"\n\nnamespace ${NAMESPACE} {\n\n${definitions}\n} // namespace ${NAMESPACE}\n")
endif()
