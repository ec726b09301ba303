/*
 * Turns an error number into a Russian phrase through one switch: a listed code gets fixed
 * wording, and the rest get a text built around the number. It keeps no state and takes the number
 * as an argument, without reading errno itself, so a caller has to pick errno up before another
 * library call can overwrite it.
 */
#include "writers/systemreason.h"

#include <cerrno>

namespace writers {

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT:
        return "нет такого файла или папки";
    case ENOTDIR:
        return "часть пути — не папка";
    // Both permission codes share one text, and it speaks of writing, so a failed read passed in
    // here would be described as a failed write too.
    case EACCES:
    case EPERM:
        return "нет прав на запись";
    case ENOSPC:
        return "нет места на диске";
    case EDQUOT:
        return "нет места на диске: исчерпана квота";
    case EROFS:
        return "файловая система только для чтения";
    case EISDIR:
        return "под этим именем уже есть папка";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case EFBIG:
        return "файл больше допустимого размера";
    case EIO:
        return "ошибка ввода-вывода";
    case ENOMEM:
    case ENOBUFS:
        return "не хватает памяти";
    case EBADF:
        return "поток закрыт";
    case ELOOP:
        return "символические ссылки замкнуты в петлю или их слишком много подряд";
    case EBUSY:
        return "файл или устройство занято";
    // A write to a pipe with no reader returns this code only when SIGPIPE is ignored, blocked or
    // handled; by default the signal ends the process first.
    case EPIPE:
        return "читающая сторона закрыла канал";
    case ENXIO:
    case ENODEV:
        return "нет такого устройства";
    case ETXTBSY:
        return "файл занят выполняемой программой";
    case EEXIST:
        return "файл уже существует";
    case EXDEV:
        return "файлы на разных файловых системах";
    case EMLINK:
        return "слишком много ссылок";
    case EMFILE:
        return "программа открыла слишком много файлов";
    case ENFILE:
        return "в системе открыто слишком много файлов";
    case EINVAL:
        return "запись такого рода здесь невозможна";
    // On Linux EWOULDBLOCK has the same value, so it is covered here, and a case of its own would
    // not compile as a duplicate label.
    case EAGAIN:
        return "вывод сейчас не принимает данных";
    case EINTR:
        return "прервано сигналом";
    case EFAULT:
        return "неверный адрес в памяти";
    case EOPNOTSUPP:
        return "операция не поддерживается";
    case ESTALE:
        return "файл на сетевом диске больше не существует";
    case ENOLCK:
        return "нет свободных блокировок";
    case ECONNRESET:
        return "соединение разорвано";
    case ENOTCONN:
        return "нет соединения";
    case ETIMEDOUT:
        return "время ожидания истекло";
    case EOVERFLOW:
        return "значение слишком велико";
    case ESPIPE:
        return "позиция в канале не меняется";
    case ENOTTY:
        return "устройство не поддерживает эту операцию";
    // This name and ENOMEDIUM below come from Linux's errno list, not from standard C++, so the
    // switch compiles only where the system headers define them.
    case EUCLEAN:
        return "файловая система повреждена";
    case ENOMEDIUM:
        return "в устройстве нет носителя";
    case EDEADLK:
        return "взаимная блокировка";
    case ENOSYS:
        return "система не поддерживает эту операцию";
    // Takes whatever has no case above, zero and negative values included, so the result is never
    // empty: 0 gives "системная ошибка номер 0".
    default:
        return "системная ошибка номер " + std::to_string(error);
    }
}

} // namespace writers
