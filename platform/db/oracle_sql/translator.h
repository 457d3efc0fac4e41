#pragma once

#include "platform/platform_export.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Oracle SQL in, PostgreSQL out. Every statement of the library is written in Oracle SQL and
// passes through here before the driver sends it.
namespace mavren::sql {

struct MAVREN_PLATFORM_EXPORT TranslatedStatement {
    enum class Kind {
        Sql,      // send `text` with its parameters
        Commit,   // a COMMIT inside a block: commits the session
        Rollback, // a ROLLBACK inside a block: rolls the session back
    };
    Kind kind = Kind::Sql;
    // PostgreSQL text; binds are $1..$n, one per occurrence of a name in the Oracle text.
    std::string text;
    // params[i] is the Oracle bind name (without the colon, as written) for $(i+1).
    std::vector<std::string> params;
    // The statement carries a secret (SET ROLE ... IDENTIFIED BY): it is never logged and
    // never put into an error text; `redacted` is what may be shown instead.
    bool carriesSecret = false;
    std::string redacted;
};

struct MAVREN_PLATFORM_EXPORT Translation {
    std::vector<TranslatedStatement> statements; // a BEGIN ... END; block gives several
};

// A construct the translator cannot turn into PostgreSQL; what() reads
// "not supported: <construct>". Nothing is ever sent for such a statement.
class MAVREN_PLATFORM_EXPORT TranslationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A translation taken from the cache. It stays valid while the handle lives, also when the cache
// drops its entry meanwhile: keep the handle, not a reference into it, for as long as the
// translation is used.
class CachedTranslation {
public:
    explicit CachedTranslation(std::shared_ptr<const Translation> translation)
        : m_translation(std::move(translation)), statements(m_translation->statements)
    {}

    const Translation& operator*() const { return *m_translation; }
    const Translation* operator->() const { return m_translation.get(); }
    const Translation* get() const { return m_translation.get(); }

private:
    std::shared_ptr<const Translation> m_translation;

public:
    const std::vector<TranslatedStatement>& statements; // those of the translation
};

// Cached by text; safe to call from any thread. A text the translator refuses raises its
// TranslationError each time.
MAVREN_PLATFORM_EXPORT CachedTranslation translate(std::string_view oracleSql);
MAVREN_PLATFORM_EXPORT Translation translateUncached(std::string_view oracleSql);

// The cache holds translations up to a number of bytes (texts, translations and their
// bookkeeping), dropping the least recently used first.
struct MAVREN_PLATFORM_EXPORT TranslationCacheUse {
    std::size_t bytes = 0;
    std::size_t limit = 0;
    std::size_t entries = 0;
};
MAVREN_PLATFORM_EXPORT TranslationCacheUse translationCacheUse();
// Changes the limit (for tests); entries beyond it go at once.
MAVREN_PLATFORM_EXPORT void setTranslationCacheLimit(std::size_t bytes);

} // namespace mavren::sql
