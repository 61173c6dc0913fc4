# pravane_resources(TARGET SCRIPT)
# Compiles a module's resource script (res/<module>.rcs) with pravane_rescomp into a C++ source
# that is built into TARGET and registers its resources when the module loads. TARGET must link
# platform_user. Files the script names (bitmaps, data) are found beside the script.
function(pravane_resources target script)
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(script_name ${script} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_resources.cpp)
  # Every file beside the script may be named by it; rebuild when any of them changes.
  get_filename_component(script_dir ${script_path} DIRECTORY)
  file(GLOB resource_inputs CONFIGURE_DEPENDS ${script_dir}/*)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND pravane_rescomp ${script_path} ${generated}
    DEPENDS pravane_rescomp ${script_path} ${resource_inputs}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  # Every generated source names its tables alike, so none joins a batch of the target's files.
  set_source_files_properties(${generated} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${generated})
endfunction()
