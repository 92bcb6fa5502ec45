# Writes one complete GLSL file from a shader source and its snippets.
#
#   cmake -DSOURCE=<file> -DSNIPPETS=<folder> -DOUTPUT=<file> -P AssembleShader.cmake
#
# A line consisting of nothing but
#
#   #include "name.glsl"
#
# (spaces around it allowed) is replaced by the text of SNIPPETS/name.glsl,
# without that file's last line break. Snippets may include other snippets; a
# snippet that ends up including itself, a missing snippet and any other line
# starting with #include stop the build with the file and line at fault.
# Nothing is written unless the whole file assembles, and OUTPUT is replaced
# at once (written beside it, then renamed), so a program reading it while it
# runs never sees half a file.
cmake_minimum_required(VERSION 3.25)

foreach(argument IN ITEMS SOURCE SNIPPETS OUTPUT)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "AssembleShader.cmake: -D${argument}=... is missing")
  endif()
endforeach()

# Sets `result` in the caller to `text` (read from `where`) with its include
# lines replaced; `chain` holds the files being expanded, outermost first.
function(velmora_expand_includes result text where chain)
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

    file(READ "${snippet}" snippet_text)
    string(REGEX REPLACE "\n$" "" snippet_text "${snippet_text}")
    velmora_expand_includes(expanded "${snippet_text}" "${snippet}" "${chain};${snippet}")
    string(APPEND done "${before}${expanded}")
  endwhile()
  set(${result} "${done}${rest}" PARENT_SCOPE)
endfunction()

file(READ "${SOURCE}" source_text)
velmora_expand_includes(assembled "${source_text}" "${SOURCE}" "${SOURCE}")
file(WRITE "${OUTPUT}.part" "${assembled}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
