#include "platform/format/system_error.h"

#include <cerrno>
#include <cstring>

namespace mavren::format {

QString systemErrorText(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("arquivo ou pasta inexistente");
    case EACCES: return QStringLiteral("permissão negada");
    case EPERM: return QStringLiteral("operação não permitida");
    case EISDIR: return QStringLiteral("é uma pasta");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta");
    case ENOSPC: return QStringLiteral("não há espaço livre no dispositivo");
    case EDQUOT: return QStringLiteral("cota de disco excedida");
    case EFBIG: return QStringLiteral("arquivo grande demais");
    case EROFS: return QStringLiteral("sistema de arquivos somente para leitura");
    case EEXIST: return QStringLiteral("o arquivo já existe");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("dispositivo ou recurso ocupado");
    case EIO: return QStringLiteral("erro de entrada/saída");
    case ENXIO: return QStringLiteral("dispositivo ou endereço inexistente");
    case ENODEV: return QStringLiteral("dispositivo inexistente");
    case ENAMETOOLONG: return QStringLiteral("nome de arquivo longo demais");
    case ELOOP: return QStringLiteral("links simbólicos demais no caminho");
    case EMFILE:
    case ENFILE: return QStringLiteral("arquivos abertos demais");
    case EAGAIN: return QStringLiteral("recurso temporariamente indisponível");
    case EPIPE: return QStringLiteral("a outra ponta fechou a conexão");
    case ENOMEM: return QStringLiteral("memória insuficiente");
    case EINVAL: return QStringLiteral("argumento inválido");
    case EXDEV: return QStringLiteral("o arquivo está em outro dispositivo");
    case ECONNREFUSED: return QStringLiteral("conexão recusada");
    case ETIMEDOUT: return QStringLiteral("tempo esgotado");
    default: return QStringLiteral("erro do sistema %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

} // namespace mavren::format
