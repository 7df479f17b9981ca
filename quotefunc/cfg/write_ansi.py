# Writes a UTF-8 text file of the source tree as the installation keeps it: GBK, the ANSI code
# page of the target systems, with CR LF line ends.
#   python3 write_ansi.py <source> <target>
import os, sys


def main(source, target):
    with open(source, encoding='utf-8') as f:
        text = f.read()
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, 'wb') as f:
        f.write(text.replace('\r\n', '\n').replace('\n', '\r\n').encode('gbk'))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
