# Runs the app headless on a 1080x1920 phone and takes splash screenshots some frames
# apart: the picture is shown, the wheel turns, and it stands still in the background.
# Expects EMULATOR, PNG_CHECK, SCRIPT and WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_step)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

# Port 9 on loopback refuses connections: no request reaches any shop.
run_step(${EMULATOR} --headless --device 1080x1920 --storage ${WORK_DIR}/storage
         --shop http://127.0.0.1:9 --script ${SCRIPT})
foreach(shot splash.png splash2.png asleep.png asleep2.png awake.png)
  if(NOT EXISTS ${WORK_DIR}/${shot})
    message(FATAL_ERROR "no screenshot ${shot}")
  endif()
endforeach()
# The splash picture's light wall above the wordmark (not the black of an empty frame).
run_step(${PNG_CHECK} colour ${WORK_DIR}/splash.png 540 60 FBFAF8 16)
# The wheel: centre at (160, 369.2) units of the splash frame, 3.38 pixels a unit.
set(wheel 490 1198 100 100)
run_step(${PNG_CHECK} differ ${WORK_DIR}/splash.png ${WORK_DIR}/splash2.png ${wheel})
run_step(${PNG_CHECK} same ${WORK_DIR}/asleep.png ${WORK_DIR}/asleep2.png ${wheel})
run_step(${PNG_CHECK} differ ${WORK_DIR}/asleep2.png ${WORK_DIR}/awake.png ${wheel})
