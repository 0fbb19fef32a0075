// CSV as ba-journal writes it: fields parted by commas, rows ended by LF, and a field that holds
// a comma, a quote, CR or LF in quotes, its quotes doubled (a port's path may hold any of them).
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

std::string CsvField(const std::string& Text);

void WriteCsvRow(std::ostream& Out, std::initializer_list<std::string> Fields);
