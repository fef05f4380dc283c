# wxWidgets through wx-config: one imported target for wxBase (the core's run
# thread) and one for the GTK programs.
find_program(WX_CONFIG_EXECUTABLE NAMES wx-config REQUIRED)

function(plx_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG_EXECUTABLE} --cxxflags ${libs}
                  OUTPUT_VARIABLE _cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG_EXECUTABLE} --libs ${libs}
                  OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(_cflags UNIX_COMMAND "${_cflags}")
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  set(_incs "")
  set(_defs "")
  set(_opts "")
  foreach(f IN LISTS _cflags)
    if(f MATCHES "^-I(.*)")
      list(APPEND _incs "${CMAKE_MATCH_1}")
    elseif(f MATCHES "^-D(.*)")
      list(APPEND _defs "${CMAKE_MATCH_1}")
    else()
      list(APPEND _opts "${f}")
    endif()
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_incs}"
    INTERFACE_COMPILE_DEFINITIONS "${_defs}"
    INTERFACE_COMPILE_OPTIONS "${_opts}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()

plx_wx_target(plx_wxbase_impl "base")
add_library(plx::wxbase ALIAS plx_wxbase_impl)
plx_wx_target(plx_wxgui_impl "std,aui,propgrid")
add_library(plx::wxgui ALIAS plx_wxgui_impl)
