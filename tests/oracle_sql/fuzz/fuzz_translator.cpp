// libFuzzer target: any bytes through the tokenizer and every rewrite. The translator must either
// give statements or raise TranslationError, and the criterion guard pass the text or raise
// CriterionRefused; anything else (a crash, a sanitizer report, another exception) is a fault.

#include "platform/db/oracle_sql/criterion_guard.h"
#include "platform/db/oracle_sql/translator.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const mavren::sql::Translation t = mavren::sql::translateUncached(text);
        for (const auto& st : t.statements) {
            // Every $n written has its bind name, and a statement without a secret shows its text.
            std::size_t dollars = 0;
            for (std::size_t i = 0; i + 1 < st.text.size(); ++i)
                if (st.text[i] == '$' && st.text[i + 1] >= '1' && st.text[i + 1] <= '9')
                    ++dollars;
            if (st.params.size() > dollars)
                std::abort();
            if (!st.carriesSecret && st.redacted != st.text)
                std::abort();
        }
    } catch (const mavren::sql::TranslationError&) {
    }
    try {
        mavren::sql::checkCriterion(text);
    } catch (const mavren::sql::CriterionRefused&) {
    }
    return 0;
}
