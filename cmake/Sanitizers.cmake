# VELMORA_SANITIZE instruments the whole build with the named sanitizers, for
# example "address,undefined" or "thread". Any report ends the program.
set(VELMORA_SANITIZE "" CACHE STRING "Sanitizers for every target (-fsanitize= list); empty for none")
if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELMORA_SANITIZE})
endif()

# Programs that open an OpenGL context keep the driver loaded to the end in
# sanitized builds, so that leak reports from inside it can be told apart.
function(velmora_keep_driver_loaded target)
  if(VELMORA_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/sanitize/KeepDriverLoaded.cpp)
  endif()
endfunction()
