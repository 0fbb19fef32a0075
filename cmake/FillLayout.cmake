# Script mode (cmake -P): writes the stored layout OUTPUT from its hand-written TEMPLATE, with every
# @DIGITS_DATA@ replaced by the glyph strip STRIP in the layout's binary form, as the tool
# DRAWSTRIP prints it with --dfm-data.
execute_process(
    COMMAND ${DRAWSTRIP} --dfm-data ${STRIP}
    OUTPUT_VARIABLE data
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${DRAWSTRIP} --dfm-data ${STRIP} failed: ${result}")
endif()
string(STRIP "${data}" data)
# The data lines sit one level deeper than the panel's properties.
string(REPLACE "\n" "\n      " DIGITS_DATA "${data}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
