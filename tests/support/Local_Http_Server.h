#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

// An HTTP server on 127.0.0.1 for one test. It records the head of every request and
// answers each with the same bytes, or, given none, accepts and never answers.
class Local_Http_Server
{
public:
    explicit Local_Http_Server(QByteArray answer) : answer_(std::move(answer))
    {
        if (!server_.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
    }

    // An HTTP/1.1 answer with `status` and `body`, closing the connection.
    static QByteArray Answer(int status, const QByteArray &body)
    {
        const QByteArray reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Error";
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
               "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    QUrl Address() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
    }

    QList<QByteArray> requests;

private:
    void Accept()
    {
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                if (head->contains("\r\n\r\n"))
                    return; // answered already
                *head += socket->readAll();
                if (!head->contains("\r\n\r\n"))
                    return;
                requests.append(*head);
                if (answer_.isEmpty())
                    return;
                socket->write(answer_);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    QByteArray answer_;
};
