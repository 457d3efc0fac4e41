#pragma once

// The fixed map between the columns of a title's data set (the customer's bank slip) and the
// fields of the bank-slip registration API. Built at load, freed at unload, never changed.

#include <memory>
#include <string>
#include <vector>

namespace mavren::integration {

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);

    // The data-set column that supplies the value; empty when none does.
    const std::string& NomeColunaDataSet() const { return m_nomeColunaDataSet; }
    void setNomeColunaDataSet(std::string value) { m_nomeColunaDataSet = std::move(value); }
    const std::string& NomeColunaAPI() const { return m_nomeColunaAPI; }
    void setNomeColunaAPI(std::string value) { m_nomeColunaAPI = std::move(value); }
    TJSONTipoCampo TipoDoCampoJSON() const { return m_tipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { m_tipoDoCampoJSON = value; }

private:
    std::string m_nomeColunaDataSet;
    std::string m_nomeColunaAPI;
    TJSONTipoCampo m_tipoDoCampoJSON;
};

// A list of key texts, each with an entry the list owns.
class JsonFieldMap {
public:
    struct Item {
        std::string key;
        std::unique_ptr<TDeDadosParaJSON> entry;
    };

    void add(std::string key, std::unique_ptr<TDeDadosParaJSON> entry);
    size_t count() const { return m_items.size(); }
    const Item& at(size_t index) const { return m_items.at(index); }
    // The first item with this key, or null.
    const TDeDadosParaJSON* find(const std::string& key) const;

private:
    std::vector<Item> m_items;
};

// Title list (58 items, keyed by the data-set column, empty when there is none).
const JsonFieldMap& titleFieldMap();
// Print-type list (1 item).
const JsonFieldMap& printTypeFieldMap();
// Assignor, account and agreement lists, keyed by the API field; their entries carry
// neither column nor API name.
const JsonFieldMap& assignorFieldMap();
const JsonFieldMap& accountFieldMap();
const JsonFieldMap& agreementFieldMap();

} // namespace mavren::integration
