#include "WriterRig.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

std::atomic<int> FoldersMade{0};

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close_v2)>;

Connection OpenForReading(const std::string& File) {
    sqlite3* Db = nullptr;
    const int Opened = sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READONLY, nullptr);
    Connection Owned(Db, &sqlite3_close_v2);
    if (Opened != SQLITE_OK)
        throw std::runtime_error(File + ": " + sqlite3_errmsg(Db));
    return Owned;
}

Row ColumnsOf(sqlite3_stmt* Statement) {
    Row Columns;
    for (int i = 0; i < sqlite3_column_count(Statement); ++i) {
        const unsigned char* Text = sqlite3_column_text(Statement, i);
        Columns.push_back(Text ? reinterpret_cast<const char*>(Text) : "NULL");
    }
    return Columns;
}

} // namespace

WriterFolder::WriterFolder()
    : FPath(
          std::filesystem::temp_directory_path() /
          ("ba-journal-writer-" + std::to_string(getpid()) + "-" + std::to_string(FoldersMade++))) {
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directory(FPath);
}

WriterFolder::~WriterFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
}

std::vector<Row> ReadRows(const std::string& File, const std::string& Sql) {
    Connection Db = OpenForReading(File);
    sqlite3_stmt* Statement = nullptr;
    if (sqlite3_prepare_v2(Db.get(), Sql.c_str(), -1, &Statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(Sql + ": " + sqlite3_errmsg(Db.get()));
    std::vector<Row> Rows;
    int Result = SQLITE_ROW;
    while ((Result = sqlite3_step(Statement)) == SQLITE_ROW)
        Rows.push_back(ColumnsOf(Statement));
    sqlite3_finalize(Statement);
    if (Result != SQLITE_DONE)
        throw std::runtime_error(Sql + ": " + sqlite3_errmsg(Db.get()));
    return Rows;
}

std::int64_t ReadNumber(const std::string& File, const std::string& Sql) {
    const std::vector<Row> Rows = ReadRows(File, Sql);
    if (Rows.empty() || Rows[0].empty())
        throw std::runtime_error(Sql + ": no value");
    return std::stoll(Rows[0][0]);
}

TJournal::TFailure NoFailureExpected() {
    return [](const std::string& Path, const std::string& Reason) {
        ADD_FAILURE() << "the journal " << Path << " failed: " << Reason;
    };
}
