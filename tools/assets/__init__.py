"""Helper modules of the asset generator (tools/generate_assets.py)."""
