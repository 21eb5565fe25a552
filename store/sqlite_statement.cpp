/*
 * Wraps SQLite's prepared statements so that a failure can be checked in one place. The first
 * failing prepare or bind is kept in error_; later binds then do nothing, and Step returns the
 * code without running. Callers bind, step, and read columns while Step gives SQLITE_ROW; Reset is
 * needed before a new run with new values.
 */
#include "store/sqlite_statement.h"

#include <QStringDecoder>

#include <sqlite3.h>

namespace store {

Statement::Statement(sqlite3* db, const char* sql)
{
    error_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (error_ == SQLITE_OK && stmt_ == nullptr) error_ = SQLITE_MISUSE; // empty SQL
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::NoteBind(int rc)
{
    if (error_ == SQLITE_OK && rc != SQLITE_OK) error_ = rc;
}

void Statement::Bind(int index, std::int64_t value)
{
    if (error_ != SQLITE_OK) return;
    NoteBind(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::Bind(int index, const QString& text)
{
    if (error_ != SQLITE_OK) return;
    const QByteArray utf8 = text.toUtf8();
    // The UTF-8 bytes die with this call, so SQLITE_TRANSIENT makes SQLite take its own copy.
    NoteBind(sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8));
}

void Statement::BindBlob(int index, const QByteArray& data)
{
    if (error_ != SQLITE_OK) return;
    // A null pointer would bind SQL NULL; empty data is a zero-length blob.
    if (data.isEmpty())
        NoteBind(sqlite3_bind_zeroblob(stmt_, index, 0));
    else
        NoteBind(sqlite3_bind_blob64(stmt_, index, data.constData(), sqlite3_uint64(data.size()), SQLITE_TRANSIENT));
}

void Statement::Reset()
{
    // Without a compiled statement the prepare error stays, so each later Step still reports it.
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    error_ = SQLITE_OK;
}

int Statement::Step()
{
    if (error_ != SQLITE_OK) return error_;
    const int rc = sqlite3_step(stmt_);
    // A failed run is kept too: stepping again returns the same code until Reset.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) error_ = rc;
    return rc;
}

std::int64_t Statement::ColumnInt(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::ColumnText(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The text is fetched before its size, so that the byte count is that of the UTF-8 form. SQL
    // NULL gives empty text.
    return TextFromUtf8(QByteArrayView(text, sqlite3_column_bytes(stmt_, column)));
}

QByteArray Statement::ColumnBlob(int column) const
{
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return size > 0 ? QByteArray(data, size) : QByteArray();
}

QString TextFromUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

int ExecSql(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int QueryInt(sqlite3* db, const char* sql, std::int64_t& value)
{
    Statement statement(db, sql);
    const int rc = statement.Step();
    if (rc == SQLITE_ROW) {
        value = statement.ColumnInt(0);
        return SQLITE_OK;
    }
    // A query without a row becomes SQLITE_NOTFOUND, and `value` is left as it was.
    return rc == SQLITE_DONE ? SQLITE_NOTFOUND : rc;
}

} // namespace store
