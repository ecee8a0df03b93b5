# Runs the translation key check over SRC and LANGUAGES and compares its verdict with EXPECT_FAIL.
execute_process(COMMAND ${PYTHON} ${CHECK} ${SRC} ${LANGUAGES}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(EXPECT_FAIL)
  if(NOT result EQUAL 1)
    message(FATAL_ERROR "expected the check to refuse ${SRC} (exit 1), got: ${result}")
  endif()
  # Each missing key is named with its place; the key the tables do hold is not.
  foreach(expected "Form.qml:[0-9]+: translation key \"Subject\" is missing from fa.json"
                   "Form.qml:[0-9]+: translation key \"Body\" is missing from en.json"
                   "Rows.cpp:[0-9]+: translation key \"Welcome\" is missing from fa.json")
    if(NOT err MATCHES "${expected}")
      message(FATAL_ERROR "the refusal does not say: ${expected}")
    endif()
  endforeach()
  if(err MATCHES "\"Send\"")
    message(FATAL_ERROR "a key both tables hold was reported")
  endif()
else()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "expected the check to accept ${SRC}, got: ${result}")
  endif()
endif()
