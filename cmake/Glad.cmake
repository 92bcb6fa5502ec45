# The OpenGL 4.4 core loader, generated at configure time by python3-glad from the
# specifications it bundles (--reproducible keeps it offline and byte-stable).
find_program(GLAD_EXECUTABLE glad REQUIRED)
set(GLAD_OUT_DIR ${CMAKE_BINARY_DIR}/glad)
set(GLAD_ARGS --quiet --reproducible --api gl:core=4.4 --extensions= --out-path ${GLAD_OUT_DIR} c)
if(NOT EXISTS ${GLAD_OUT_DIR}/src/gl.c)
  execute_process(COMMAND ${GLAD_EXECUTABLE} ${GLAD_ARGS}
                  RESULT_VARIABLE glad_result
                  OUTPUT_VARIABLE glad_output ERROR_VARIABLE glad_output)
  if(NOT glad_result EQUAL 0)
    message(FATAL_ERROR "glad failed to generate the OpenGL loader:\n${glad_output}")
  endif()
endif()
add_library(glad STATIC ${GLAD_OUT_DIR}/src/gl.c)
target_include_directories(glad SYSTEM PUBLIC ${GLAD_OUT_DIR}/include)
set_target_properties(glad PROPERTIES POSITION_INDEPENDENT_CODE ON)
