# A first start against the reference shop whose script only waits until idle before
# its shot: the home screen is up with its pictures, and nothing on it changes after.
# Expects EMULATOR, SHOP, PNG_CHECK, SCRIPT and WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# The shop on a free loopback port, in the background; its log names the port.
execute_process(
  COMMAND sh -c "\"$0\" --listen 127.0.0.1:0 --db \"$1/shop.db\" --fast-hash >\"$1/shop.log\" 2>&1 & echo $!"
          ${SHOP} ${WORK_DIR}
  OUTPUT_VARIABLE shop_pid OUTPUT_STRIP_TRAILING_WHITESPACE)

function(fail message)
  execute_process(COMMAND kill ${shop_pid})
  message(FATAL_ERROR "${message}")
endfunction()

set(port "")
set(log "")
foreach(attempt RANGE 100)
  if(EXISTS ${WORK_DIR}/shop.log)
    file(READ ${WORK_DIR}/shop.log log)
  endif()
  if(log MATCHES "listening on http://127.0.0.1:([0-9]+)")
    set(port ${CMAKE_MATCH_1})
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
if(port STREQUAL "")
  fail("the shop did not start:\n${log}")
endif()

execute_process(
  COMMAND ${EMULATOR} --headless --device 1080x1920 --shop http://127.0.0.1:${port} --storage ${WORK_DIR}/app
          --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("the script failed (${status}):\n${errors}")
endif()

# 3.375 pixels a unit: the top bar is white where the splash's wall was, and the
# promotion strip and the first category block show their pictures, not a blank.
foreach(check "colour;idle.png;60;60;FFFFFF;2"
              "not-colour;idle.png;540;300;FFFFFF;30"
              "not-colour;idle.png;540;1000;FFFFFF;30"
              "same;idle.png;later.png;0;850;1080;930")
  execute_process(COMMAND ${PNG_CHECK} ${check} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("png_check ${check} failed")
  endif()
endforeach()
# The shop stopped: once it has gone, its log must hold no sanitizer's report.
execute_process(COMMAND kill ${shop_pid})
foreach(attempt RANGE 100)
  execute_process(COMMAND kill -0 ${shop_pid} RESULT_VARIABLE running OUTPUT_QUIET ERROR_QUIET)
  if(NOT running EQUAL 0)
    break()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
endforeach()
file(READ ${WORK_DIR}/shop.log log)
if(log MATCHES "(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer")
  message(FATAL_ERROR "the shop's log holds a sanitizer report:\n${log}")
endif()
