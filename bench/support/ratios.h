#pragma once

// The benches' `--ratios` mode: each comparison is run as pairs, the two sides one after the
// other, several times in one run, and said in lines that a script can read:
//   ratio NAME MIN MEDIAN MAX     the side timed over its baseline, over the pairs
//   count NAME N                  a number the run counted (statements sent, pages made)

#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mavren::bench {

// True when `--ratios` is among the arguments; it is taken out of them, so that what is left
// can go to the benchmark library.
inline bool takeRatiosFlag(int& argc, char** argv)
{
    bool found = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--ratios") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

// The ratios of a run, by name, in the order they were first added.
class Ratios {
public:
    void add(const std::string& name, double timed, double baseline)
    {
        if (!m_values.count(name))
            m_order.push_back(name);
        m_values[name].push_back(baseline > 0 ? timed / baseline : 0);
    }
    void print() const
    {
        for (const std::string& name : m_order) {
            std::vector<double> v = m_values.at(name);
            std::sort(v.begin(), v.end());
            std::printf("ratio %s %.3f %.3f %.3f\n", name.c_str(), v.front(), v[v.size() / 2], v.back());
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::string> m_order;
    std::map<std::string, std::vector<double>> m_values;
};

inline void printCount(const std::string& name, long long n)
{
    std::printf("count %s %lld\n", name.c_str(), n);
    std::fflush(stdout);
}

// Counts the statements the dataset layer sends while it lives (its trace, "mavren.db.sql",
// commits and rollbacks included; with `withFrame`, also the commands that frame them,
// "mavren.db.frame": BEGIN, savepoints, releases, undoing). One at a time.
class StatementCounter {
public:
    explicit StatementCounter(bool withFrame = false)
    {
        s_count = 0;
        m_previous = qInstallMessageHandler(&StatementCounter::handle);
        s_previous = m_previous;
        QLoggingCategory::setFilterRules(withFrame
                                             ? QStringLiteral("mavren.db.sql.debug=true\nmavren.db.frame.debug=true")
                                             : QStringLiteral("mavren.db.sql.debug=true"));
    }
    ~StatementCounter()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;
    long long count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category
            && (std::strcmp(context.category, "mavren.db.sql") == 0
                || std::strcmp(context.category, "mavren.db.frame") == 0)) {
            ++s_count;
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline long long s_count = 0;
};

} // namespace mavren::bench
