# The folders of src in layers: a file may include headers of its own folder
# and of the folders in lower layers, never of a higher layer nor of another
# folder in its own layer. Checked when the build is configured, so a wrong
# include stops the build before anything compiles.
set(BV_LAYERS
  "foundation/values"
  "foundation/data"
  "foundation/services"
  "foundation/ui"
  "documents"
  "admin"
  "basedata"
  "surveying studies consultants registration"
  "reporting overview"
  "app")

function(bv_check_layering src_dir)
  # Each folder's rank and the folder each header lives in.
  set(rank 0)
  set(folders "")
  foreach(layer IN LISTS BV_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    foreach(folder IN LISTS members)
      set(rank_${folder} ${rank})
      list(APPEND folders ${folder})
      file(GLOB headers RELATIVE ${src_dir}/${folder} ${src_dir}/${folder}/*.h)
      foreach(header IN LISTS headers)
        set(home_${header} ${folder})
      endforeach()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()

  set(faults "")
  foreach(folder IN LISTS folders)
    file(GLOB sources ${src_dir}/${folder}/*.h ${src_dir}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
        get_filename_component(header "${header}" NAME)
        set(home "${home_${header}}")
        if(home STREQUAL "" OR home STREQUAL folder)
          continue()
        endif()
        if(NOT rank_${home} LESS rank_${folder})
          file(RELATIVE_PATH shown ${src_dir} ${source})
          list(APPEND faults "  ${shown} includes ${home}/${header}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n" listed)
    message(FATAL_ERROR "Includes against the layers of src (a lower folder, or a sibling, includes this header):\n${listed}")
  endif()
endfunction()
