# Runs a script that must fail: the emulator exits non-zero and says MESSAGE.
# Expects EMULATOR, SCRIPT, WORK_DIR and MESSAGE.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${EMULATOR} --headless --storage ${WORK_DIR}/storage --shop http://127.0.0.1:9 --script ${SCRIPT}
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 0)
  message(FATAL_ERROR "the script passed; it should have failed with: ${MESSAGE}")
endif()
string(FIND "${errors}" "${MESSAGE}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "exit ${status}, but the message lacks \"${MESSAGE}\":\n${errors}")
endif()
