# Run by CPack after staging the install, before packing: moves the binary into usr/games.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/primeval"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/primeval")
foreach(binary IN LISTS staged)
  get_filename_component(bin_dir ${binary} DIRECTORY)
  get_filename_component(usr_dir ${bin_dir} DIRECTORY)
  file(MAKE_DIRECTORY ${usr_dir}/games)
  file(RENAME ${binary} ${usr_dir}/games/primeval)
  file(REMOVE_RECURSE ${bin_dir})
endforeach()
if(NOT staged)
  message(FATAL_ERROR "no staged bin/primeval under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
