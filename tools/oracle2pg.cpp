// oracle2pg: Oracle SQL on standard input, the PostgreSQL the database layer would send on
// standard output, one statement after another (a block gives several), each followed by its
// bind names. A statement that carries a secret is shown redacted. When the text cannot be
// translated, the translator's error goes to standard error, nothing to standard output, and
// the exit status is 1.

#include "platform/db/oracle_sql/translator.h"

#include <iostream>
#include <iterator>
#include <string>

int main()
{
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    try {
        const mavren::sql::Translation t = mavren::sql::translateUncached(input);
        for (std::size_t i = 0; i < t.statements.size(); ++i) {
            const auto& st = t.statements[i];
            if (t.statements.size() > 1)
                std::cout << "-- statement " << (i + 1) << "\n";
            using Kind = mavren::sql::TranslatedStatement::Kind;
            if (st.kind == Kind::Commit) {
                std::cout << "COMMIT\n";
                continue;
            }
            if (st.kind == Kind::Rollback) {
                std::cout << "ROLLBACK\n";
                continue;
            }
            std::cout << (st.carriesSecret ? st.redacted : st.text) << "\n";
            if (!st.params.empty()) {
                std::cout << "-- params:";
                for (std::size_t p = 0; p < st.params.size(); ++p)
                    std::cout << " $" << (p + 1) << "=" << st.params[p];
                std::cout << "\n";
            }
        }
        return 0;
    } catch (const mavren::sql::TranslationError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }
}
