"""Reads or changes a compound file through olefile, for the outside-reader tests.

  olefile_tree.py list FILE            one line per element: path, kind, class id, bytes in hex
  olefile_tree.py write FILE PATH HEX  rewrites a stream in place with bytes of the same length
"""
import sys

import olefile


def list_tree(path):
    ole = olefile.OleFileIO(path)
    print("\t".join(["", "root", ole.root.clsid, ""]))
    for parts in ole.listdir(streams=True, storages=True):
        name = "/".join(parts)
        if ole.get_type(name) == olefile.STGTY_STORAGE:
            print("\t".join([name, "storage", ole.getclsid(name), ""]))
        else:
            print("\t".join([name, "stream", "", ole.openstream(name).read().hex()]))
    ole.close()


def write_stream(path, name, data):
    ole = olefile.OleFileIO(path, write_mode=True)
    ole.write_stream(name, bytes.fromhex(data))
    ole.close()


if sys.argv[1] == "list":
    list_tree(sys.argv[2])
else:
    write_stream(sys.argv[2], sys.argv[3], sys.argv[4])
