/*
 * Turns an errno value into a Portuguese message by a linear search of a fixed table of common
 * codes, returning the text of the first matching row. A code the table lacks still gets a
 * message: a generic Portuguese sentence carrying the number and the C library's own text for it.
 */
#include "platform/format/system_error.h"

#include <cerrno>
#include <cstring>

namespace mavren::format {

namespace {

// One table row: an errno constant and its UTF-8 Portuguese text, converted with fromUtf8 when
// returned.
struct Meaning {
    int error;
    const char* text;
};

} // namespace

QString systemErrorText(int error)
{
    static const Meaning meanings[] = {
        {ENOENT, "arquivo ou pasta inexistente"},
        {EACCES, "permissão negada"},
        {EPERM, "operação não permitida"},
        {EISDIR, "é uma pasta"},
        {ENOTDIR, "uma parte do caminho não é uma pasta"},
        {ENOSPC, "não há espaço livre no dispositivo"},
        {EDQUOT, "cota de disco excedida"},
        {EFBIG, "arquivo grande demais"},
        {EROFS, "sistema de arquivos somente para leitura"},
        {EEXIST, "o arquivo já existe"},
        {ETXTBSY, "dispositivo ou recurso ocupado"},
        {EBUSY, "dispositivo ou recurso ocupado"},
        {EIO, "erro de entrada/saída"},
        {ENXIO, "dispositivo ou endereço inexistente"},
        {ENODEV, "dispositivo inexistente"},
        {ENAMETOOLONG, "nome de arquivo longo demais"},
        {ELOOP, "links simbólicos demais no caminho"},
        {EMFILE, "arquivos abertos demais"},
        {ENFILE, "arquivos abertos demais"},
        {EAGAIN, "recurso temporariamente indisponível"},
        {EPIPE, "a outra ponta fechou a conexão"},
        {ENOMEM, "memória insuficiente"},
        {EINVAL, "argumento inválido"},
        {EXDEV, "o arquivo está em outro dispositivo"},
        {ECONNREFUSED, "conexão recusada"},
        {ETIMEDOUT, "tempo esgotado"},
    };
    for (const Meaning& meaning : meanings)
        if (meaning.error == error)
            return QString::fromUtf8(meaning.text);
    // Any other number, for example one not in the table, yields "erro do sistema N (...)", the
    // bracketed part in the process locale's language.
    return QStringLiteral("erro do sistema %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace mavren::format
