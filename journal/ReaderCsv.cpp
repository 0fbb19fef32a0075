/*
 * Turns texts into CSV rows, adding quotes only around a field that needs them.
 */
#include "ReaderCsv.h"

std::string CsvField(const std::string& Text) {
    if (Text.find_first_of(",\"\r\n") == std::string::npos)
        return Text;
    std::string quoted = "\"";
    for (const char c : Text) {
        quoted += c;
        // A quote is written twice: a"b comes out as "a""b".
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

void WriteCsvRow(std::ostream& Out, std::initializer_list<std::string> Fields) {
    // Empty before the first field, so no row starts with a comma.
    const char* separator = "";
    for (const std::string& field : Fields) {
        Out << separator << CsvField(field);
        separator = ",";
    }
    Out << '\n';
}
