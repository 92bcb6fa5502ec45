# Writes one complete GLSL file from a shader source and its snippets.
#
#   cmake -DSOURCE=<file> -DSNIPPETS=<folder> -DOUTPUT=<file> -P AssembleShader.cmake
#
# A line consisting of nothing but
#
#   #include "name.glsl"
#
# (spaces around it allowed) is replaced by the text of SNIPPETS/name.glsl,
# without that file's last line break, between #line directives: each file
# has a source number n (the source's own is 0, each snippet the next free
# one), and its line L is numbered n * 100000 + L, so the line number a
# driver's message gives says the file and the line the author edits (drivers
# such as Mesa's print the source number as 0 whatever the directive says).
# A text that includes anything ends with the table of those numbers:
#
#   // Assembled from (source number, file):
#   // 0 shader/phong.vert
#   // 1 shader/include/brick_arrival.glsl
#
# (the files relative to the folder above SOURCE's). Snippets may include
# other snippets; a snippet that ends up including itself, a missing snippet
# and any other line starting with #include stop the build with the file and
# line at fault.
# Nothing is written unless the whole file assembles, and OUTPUT is replaced
# at once (written beside it, then renamed), so a program reading it while it
# runs never sees half a file.
cmake_minimum_required(VERSION 3.25)

foreach(argument IN ITEMS SOURCE SNIPPETS OUTPUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "AssembleShader.cmake: -D${argument}=... is missing")
  endif()
endforeach()

# Sets `result` in the caller to `text` (read from `where`, source number
# `number`) with its include lines replaced; `chain` holds the files being
# expanded, outermost first. The snippets numbered so far are the global
# property VELMORA_SNIPPETS_NUMBERED (number 1 first).
function(velmora_expand_includes result text where number chain)
  set(done "")
  set(rest "${text}")
  set(line 1)
  while(TRUE)
    # The next line that starts with #include, with the line break before it.
    string(REGEX MATCH "(^|\n)[ \t]*#[ \t]*include[^\n]*" directive "${rest}")
    if(directive STREQUAL "")
      break()
    endif()
    string(FIND "${rest}" "${directive}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(LENGTH "${directive}" directive_length)
    math(EXPR after_at "${at} + ${directive_length}")
    string(SUBSTRING "${rest}" ${after_at} -1 rest)

    # Line numbers: the breaks before the directive, and its own.
    string(REGEX MATCHALL "\n" breaks "${before}\n")
    list(LENGTH breaks count)
    math(EXPR line "${line} + ${count} - 1")
    if(directive MATCHES "^\n")
      math(EXPR line "${line} + 1")
      string(SUBSTRING "${directive}" 1 -1 directive)
      string(APPEND before "\n")
    endif()

    if(NOT directive MATCHES "^[ \t]*#include[ \t]+\"([A-Za-z0-9_.-]+)\"[ \t]*$")
      message(FATAL_ERROR "${where}:${line}: not an include this build understands: '${directive}'\n"
                          "Write it as: #include \"name.glsl\" (the snippet's file name in ${SNIPPETS}), alone on its line.")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(snippet "${SNIPPETS}/${name}")
    if(NOT EXISTS "${snippet}" OR IS_DIRECTORY "${snippet}")
      message(FATAL_ERROR "${where}:${line}: the snippet \"${name}\" does not exist (looked for ${snippet})")
    endif()
    if("${snippet}" IN_LIST chain)
      string(REPLACE ";" " -> " cycle "${chain};${snippet}")
      message(FATAL_ERROR "${where}:${line}: \"${name}\" includes itself: ${cycle}")
    endif()

    get_property(numbered GLOBAL PROPERTY VELMORA_SNIPPETS_NUMBERED)
    list(FIND numbered "${snippet}" index)
    if(index LESS 0)
      list(APPEND numbered "${snippet}")
      set_property(GLOBAL PROPERTY VELMORA_SNIPPETS_NUMBERED "${numbered}")
      list(LENGTH numbered snippet_number)
    else()
      math(EXPR snippet_number "${index} + 1")
    endif()

    file(READ "${snippet}" snippet_text)
    string(REGEX REPLACE "\n$" "" snippet_text "${snippet_text}")
    velmora_expand_includes(expanded "${snippet_text}" "${snippet}" ${snippet_number} "${chain};${snippet}")
    math(EXPR first_line "${snippet_number} * 100000 + 1")
    math(EXPR next_line "${number} * 100000 + ${line} + 1")
    string(APPEND done "${before}#line ${first_line} ${snippet_number}\n${expanded}\n#line ${next_line} ${number}")
  endwhile()
  set(${result} "${done}${rest}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE}" source_text)
set_property(GLOBAL PROPERTY VELMORA_SNIPPETS_NUMBERED "")
velmora_expand_includes(assembled "${source_text}" "${SOURCE}" 0 "${SOURCE}")
get_property(numbered GLOBAL PROPERTY VELMORA_SNIPPETS_NUMBERED)
if(numbered)
  get_filename_component(source_folder "${SOURCE}" DIRECTORY)
  get_filename_component(root "${source_folder}" DIRECTORY)
  if(NOT assembled MATCHES "\n$")
    string(APPEND assembled "\n")
  endif()
  file(RELATIVE_PATH name "${root}" "${SOURCE}")
  string(APPEND assembled "// Assembled from (source number, file):\n// 0 ${name}\n")
  set(number 0)
  foreach(snippet IN LISTS numbered)
    math(EXPR number "${number} + 1")
    file(RELATIVE_PATH name "${root}" "${snippet}")
    string(APPEND assembled "// ${number} ${name}\n")
  endforeach()
endif()
file(WRITE "${OUTPUT}.part" "${assembled}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
