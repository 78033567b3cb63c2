#!/usr/bin/env bash
# Writes a settings store for a measured run of the player: a user name (so
# the video window opens at start) and the video window's place and width;
# with a disc id, that disc's record with a title, so the disc is known and
# no new-disc dialog opens over the picture.
#   usage: scripts/seed-store.sh CONFIG_HOME [WIDTH_TWIPS] [DISC_ID]
set -euo pipefail
config_home=$1
width=${2:-9825}
disc_id=${3:-}
mkdir -p "$config_home/vevizevi"
settings='Software\Vandrel Soft\Vevizevi RAR Avarud'
sqlite3 "$config_home/vevizevi/hkcu.sqlite3" <<SQL
CREATE TABLE IF NOT EXISTS key   (path TEXT PRIMARY KEY COLLATE NOCASE);
CREATE TABLE IF NOT EXISTS value (path TEXT NOT NULL COLLATE NOCASE REFERENCES key(path) ON DELETE CASCADE,
                    name TEXT NOT NULL COLLATE NOCASE,  -- '' is the key's unnamed default value
                    type INTEGER NOT NULL,              -- 1 REG_SZ, 2 REG_EXPAND_SZ, 3 REG_BINARY, 4 REG_DWORD
                    data BLOB NOT NULL,                 -- REG_SZ: the text as UTF-8, without a terminating NUL
                    PRIMARY KEY (path, name));
INSERT OR IGNORE INTO key VALUES ('Software'), ('Software\Vandrel Soft'), ('$settings'), ('$settings\User Information');
INSERT OR REPLACE INTO value VALUES
  ('$settings\User Information', 'Name', 1, CAST('Anna Muster' AS BLOB)),
  ('$settings', 'Fensterposition Left', 1, CAST('0' AS BLOB)),
  ('$settings', 'Fensterposition Top', 1, CAST('0' AS BLOB)),
  ('$settings', 'Fensterhöhe', 1, CAST('$width' AS BLOB)),
  ('$settings', 'Format', 1, CAST('16:9' AS BLOB));
SQL
if [[ -n $disc_id ]]; then
  [[ $disc_id =~ ^[0-9]+$ ]] || { echo "seed-store: a disc id is decimal digits" >&2; exit 2; }
  sqlite3 "$config_home/vevizevi/hkcu.sqlite3" <<SQL
INSERT OR IGNORE INTO key VALUES ('$settings\DVDs'), ('$settings\DVDs\\$disc_id');
INSERT OR REPLACE INTO value VALUES
  ('$settings\DVDs\\$disc_id', '', 1, CAST('Beispielfilm' AS BLOB)),
  ('$settings\DVDs\\$disc_id', 'ThemenDesktop', 1, CAST('0' AS BLOB));
SQL
fi
